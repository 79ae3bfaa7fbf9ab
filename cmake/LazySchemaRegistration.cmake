# cmake -D FILE=<x.pb.cc> -P LazySchemaRegistration.cmake
# The generated code adds its schema to the library's descriptor pool from a static
# initialiser, which parses the whole embedded descriptor before main() runs: for the client's
# schemas most of what runs before its options are read. This takes that initialiser out, so
# a schema is added on the first use of one of its descriptors (the library's descriptor
# assignment adds the file, and its imports, before it builds them). A lookup by name in the
# pool finds only schemas in use; protocol::schemaFiles() puts every protocol schema in use.
file(READ ${FILE} text)
string(REGEX MATCH "PROTOBUF_ATTRIBUTE_INIT_PRIORITY2 static ::_pbi::AddDescriptorsRunner [A-Za-z0-9_]+\\([&A-Za-z0-9_]+\\);\n"
       runner "${text}")
if(NOT runner)
  message(FATAL_ERROR "${FILE}: no static registration of the schema found")
endif()
string(REPLACE "${runner}" "// The schema is added to the pool on first use (LazySchemaRegistration.cmake).\n"
       lazy "${text}")
file(WRITE ${FILE} "${lazy}")
