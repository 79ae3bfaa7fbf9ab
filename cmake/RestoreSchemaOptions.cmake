# cmake -D FILE=<x.pb.cc> -P RestoreSchemaOptions.cmake
# A schema generated for speed is compiled from a copy whose only option is
# `optimize_for = SPEED`; its generated code embeds that copy's descriptor. This puts the
# schema's own option (CODE_SIZE) back into the embedded descriptor, so the descriptor is the
# one the schema declares, byte for byte. The option is the last field of the serialised file
# descriptor: its value is the literal's last byte, "\001" (SPEED) becoming "\002" (CODE_SIZE),
# which keeps the descriptor's length.
file(READ ${FILE} text)
set(restored)
foreach(tail "H\\001\"\n  ;\n" "H\"\n  \"\\001\"\n  ;\n")
  string(FIND "${text}" "${tail}" at)
  if(at GREATER -1)
    string(REPLACE "\\001\"\n  ;\n" "\\002\"\n  ;\n" fixed_tail "${tail}")
    string(REPLACE "${tail}" "${fixed_tail}" restored "${text}")
    break()
  endif()
endforeach()
if(NOT restored)
  message(FATAL_ERROR "${FILE}: the embedded descriptor does not end with optimize_for = SPEED")
endif()
file(WRITE ${FILE} "${restored}")
