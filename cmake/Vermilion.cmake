# Helpers that keep module, test and benchmark declarations one line each.

# The optimised build takes warnings as errors: it prints none (see the root CMakeLists.txt), so a
# new one fails CI. The unoptimised builds print theirs; the tests take them as errors everywhere.
set(VERMILION_WARNINGS -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers
  $<$<CONFIG:Release>:-Werror>)

# The checkout's folder and its content folder, for the tests and benchmarks that read shipped
# files (testing/tree_paths.h). The compiler cache keys a compile on its command line, so a path
# of the checkout in a definition (or in the test programs' precompiled header, which would carry
# it) would keep every test compile of one clone from reusing another's: the paths are in one
# source the build writes, and the header that names them is included by a path under the
# checkout, which the cache takes relative to it.
configure_file(${PROJECT_SOURCE_DIR}/cmake/tree_paths.cpp.in
  ${PROJECT_BINARY_DIR}/generated/tree_paths/tree_paths.cpp @ONLY)
add_library(vermilion_tree_paths STATIC ${PROJECT_BINARY_DIR}/generated/tree_paths/tree_paths.cpp)
set(VERMILION_TREE_PATHS_INCLUDE "SHELL:-include ${PROJECT_SOURCE_DIR}/testing/tree_paths.h")
# vermilion_tree_paths(<target>): every source of the target may name the two folders. A target
# that reuses the test programs' precompiled header finds the header there instead
# (cmake/Precompiled.cmake), since nothing may come before a precompiled header.
function(vermilion_tree_paths target)
  target_compile_options(${target} PRIVATE ${VERMILION_TREE_PATHS_INCLUDE})
  target_link_libraries(${target} PRIVATE vermilion_tree_paths)
endfunction()

# vermilion_module(<name> [DEPS ...] [PRIVATE_DEPS ...])
option(VERMILION_UNITY_BUILD "Compile each module's sources in batches (unity builds)" ON)
# A feature module's batch holds six sources. Four batches compile at once beside four other
# compiles, so the batches' memory is most of the first build's peak: measured sanitized on six
# modules, batches of eight held up to 1.74 GB (guildmatch's first) and batches of six 1.56 GB,
# 8 % less on average, for 5 % more compile time. A test program's batch holds eight: `make demo`
# builds none, and `make test`'s time rests on them.
set(VERMILION_UNITY_BATCH 6 CACHE STRING "Sources in one unity batch of a feature module")
set(VERMILION_TEST_UNITY_BATCH 8 CACHE STRING "Sources in one unity batch of a test program")

# vermilion_header_root(<target> <path> <folder>)
# Gives <target> an include folder of its own in the build tree that holds one relative symlink,
# <build>/include/<target>/<path> -> <folder>, and exports that folder as the target's include
# directory. Headers are included by their path ("engine/log.h"), and a target reaches only the
# headers of itself and the targets it links, so a missing dependency is a compile error instead
# of an include that happens to resolve. The link is relative, so the compiler cache sees the same
# paths in every clone.
function(vermilion_header_root target path folder)
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  set(link ${root}/${path})
  get_filename_component(parent ${link} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(RELATIVE_PATH relative ${parent} ${folder})
  set(current)
  if(IS_SYMLINK ${link})
    file(READ_SYMLINK ${link} current)
  endif()
  if(NOT current STREQUAL relative)
    file(REMOVE ${link})
    file(CREATE_LINK ${relative} ${link} SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# vermilion_module(<name> [DEPS ...] [PRIVATE_DEPS ...])
# Declares the static library vermilion_<name> from every .cpp and .h under the calling
# folder (but those of a subfolder that declares its own module). <name> is the module path with "/" replaced by "_" (ui/framework -> ui_framework).
# Its headers are reached as "<module path>/<file>.h" by itself and by the targets that link it,
# and by no other target. A nested module (app/hero_data) is the exception the layout
# makes: its headers lie inside its parent's folder, so whatever links the parent sees them too.
function(vermilion_module name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS;PROTOS;SPEED_PROTOS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  # A subfolder with a CMakeLists.txt of its own is another module.
  file(GLOB_RECURSE nested CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(sub IN LISTS nested)
    get_filename_component(sub_dir ${sub} DIRECTORY)
    list(FILTER sources EXCLUDE REGEX "^${sub_dir}/")
  endforeach()
  file(RELATIVE_PATH module_path ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  set(compiled ${sources})
  list(FILTER compiled INCLUDE REGEX "\\.cpp$")
  if(NOT compiled AND NOT ARG_PROTOS)
    # A module that has only headers so far (or nothing yet) is an interface library, so that
    # its dependants can already name it.
    add_library(vermilion_${name} INTERFACE ${sources})
    vermilion_header_root(vermilion_${name} ${module_path} ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(vermilion_${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(vermilion_${name} STATIC ${sources})
  vermilion_header_root(vermilion_${name} ${module_path} ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_options(vermilion_${name} PRIVATE ${VERMILION_WARNINGS})
  if(VERMILION_UNITY_BUILD AND module_path MATCHES "^features/")
    # A feature module's sources compile in batches of a few, each batch one unit: every unit
    # parses the same headers, which is most of a compile's time.
    set_target_properties(vermilion_${name} PROPERTIES UNITY_BUILD ON
      UNITY_BUILD_BATCH_SIZE ${VERMILION_UNITY_BATCH} JOB_POOL_COMPILE vermilion_batch)
  endif()
  target_link_libraries(vermilion_${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  if(ARG_PROTOS)
    vermilion_protos(vermilion_${name} ${ARG_PROTOS} SPEED ${ARG_SPEED_PROTOS})
  endif()
endfunction()

# vermilion_protos(<target> <file.proto> ... [SPEED <file.proto> ...])
# Generates C++ for schemas under src/ into the build tree; the generated headers are
# included by the schema's path relative to src/ ("protocol/login.pb.h"), and schemas import
# one another by that path too. Schemas are generated as they declare (for code size); the
# files named again after SPEED are generated for speed instead: a copy of each with its
# `optimize_for` set to SPEED is compiled from the build tree, and the descriptor embedded in
# the generated code is given back the schema's own option, so the descriptor pool and every
# reader of it see the schema exactly as written. A schema not named after SPEED (a new one
# included) keeps its declared generation.
function(vermilion_protos target)
  cmake_parse_arguments(ARG "" "" "SPEED" ${ARGN})
  # Each target's generated headers have a root of their own, so they too are reached only by
  # what links the target.
  set(out_root ${PROJECT_BINARY_DIR}/generated/${target})
  set(speed_root ${PROJECT_BINARY_DIR}/generated_speed_sources)
  file(MAKE_DIRECTORY ${speed_root})
  set(speed_rels)
  foreach(proto IN LISTS ARG_SPEED)
    get_filename_component(abs ${proto} ABSOLUTE)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/src ${abs})
    list(APPEND speed_rels ${rel})
  endforeach()
  set(generated)
  foreach(proto IN LISTS ARG_UNPARSED_ARGUMENTS)
    get_filename_component(abs ${proto} ABSOLUTE)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/src ${abs})
    string(REGEX REPLACE "\\.proto$" "" stem ${rel})
    set(outs ${out_root}/${stem}.pb.cc ${out_root}/${stem}.pb.h)
    set(input ${abs})
    set(restore)
    if(rel IN_LIST speed_rels)
      # Written at configure time (the schema is a configure dependency), so every protoc run
      # finds the copies it imports.
      file(READ ${abs} text)
      string(REPLACE "option optimize_for = CODE_SIZE;" "option optimize_for = SPEED;" fast
             "${text}")
      if(fast STREQUAL text)
        message(FATAL_ERROR "${rel}: no 'option optimize_for = CODE_SIZE;' to generate for speed")
      endif()
      set(input ${speed_root}/${rel})
      set(old)
      if(EXISTS ${input})
        file(READ ${input} old)
      endif()
      if(NOT old STREQUAL fast)
        file(WRITE ${input} "${fast}")
      endif()
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${abs})
      set(restore COMMAND ${CMAKE_COMMAND} -D FILE=${out_root}/${stem}.pb.cc
                  -P ${PROJECT_SOURCE_DIR}/cmake/RestoreSchemaOptions.cmake)
    endif()
    add_custom_command(
      OUTPUT ${outs}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${out_root}
      COMMAND protobuf::protoc -I ${speed_root} -I ${PROJECT_SOURCE_DIR}/src
              --cpp_out=${out_root} ${input}
      ${restore}
      COMMAND ${CMAKE_COMMAND} -D FILE=${out_root}/${stem}.pb.cc
              -P ${PROJECT_SOURCE_DIR}/cmake/LazySchemaRegistration.cmake
      DEPENDS ${abs} protobuf::protoc ${PROJECT_SOURCE_DIR}/cmake/RestoreSchemaOptions.cmake
              ${PROJECT_SOURCE_DIR}/cmake/LazySchemaRegistration.cmake
      COMMENT "protoc ${rel}"
      VERBATIM)
    list(APPEND generated ${outs})
  endforeach()
  target_sources(${target} PRIVATE ${generated})
  # The generation also belongs to a target that depends on nothing. A custom command waits for
  # what every target it belongs to depends on, and the library depends on the libraries it links:
  # without this, protoc waits for those to be compiled, and with it every compile that includes
  # a generated header, the precompiled headers first.
  add_custom_target(${target}_schemas DEPENDS ${generated})
  target_include_directories(${target} PUBLIC ${out_root})
  target_link_libraries(${target} PUBLIC protobuf::libprotobuf)
endfunction()

# vermilion_test(<module> [DEPS ...])
# One GoogleTest binary per module from every .cpp in the calling folder, registered with
# CTest and labelled with the module's name, so `ctest -L <module>` runs just these.
function(vermilion_test module)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  string(REPLACE "/" "_" name ${module})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT sources)
    message(STATUS "tests/${module}: no test sources yet")
    return()
  endif()
  add_executable(test_${name} ${sources})
  if(VERMILION_UNITY_BUILD)
    # A test binary's sources compile in batches too, so its sources may not define one name
    # in their anonymous namespaces either: what two of them share lives in a header of the
    # test folder (a fixture or kit header).
    # Each batch holds 1 to 1.6 GB in a sanitized build, as a feature batch does, so they share
    # the heavy compiles' pool (cmake/JobPools.cmake).
    set_target_properties(test_${name} PROPERTIES UNITY_BUILD ON
      UNITY_BUILD_BATCH_SIZE ${VERMILION_TEST_UNITY_BATCH} JOB_POOL_COMPILE vermilion_batch)
    # GCC warns of a class whose base lies in an anonymous namespace when the class is defined in
    # an included file, as a header's would be; a batch includes the sources, and a fixture in a
    # source's anonymous namespace is what it should be there.
    target_compile_options(test_${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
  # Tests build without warnings: a warning there (an ambiguous else around an assertion
  # macro) can hide a check that never runs. The unity batches include their sources by their
  # full paths, and every assertion writes its __FILE__: the paths are written relative to the
  # checkout, so that the compiler cache shares the batches between clones (the test
  # programs' precompiled header takes the same flag).
  target_compile_options(test_${name} PRIVATE ${VERMILION_WARNINGS} -Werror
    -fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)
  target_link_libraries(test_${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  vermilion_tree_paths(test_${name})
  # Test names are the suites' own (parameterised cases named by their generators), never the
  # bytes of a parameter, so that they stay the same from build to build.
  gtest_discover_tests(test_${name}
    DISCOVERY_MODE PRE_TEST
    NO_PRETTY_VALUES
    PROPERTIES LABELS ${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()

# vermilion_cost_by_limit()
# Gives each test of the calling folder that has a time limit that limit as its cost. CTest starts
# the costlier tests first, and without the times of an earlier run (a fresh clone) it knows only
# these costs. The executable's roads run the client and the test server for seconds where most
# unit tests take milliseconds, and the roads given the longest limits take longest: so the roads
# start first, longest first, and the unit tests fill the jobs beside them, instead of the run
# ending on the last long roads. Once CTest has timed a run, its own times take over.
function(vermilion_cost_by_limit)
  get_directory_property(tests TESTS)
  foreach(test IN LISTS tests)
    get_test_property(${test} TIMEOUT limit)
    if(limit)
      set_tests_properties(${test} PROPERTIES COST ${limit})
    endif()
  endforeach()
endfunction()

# vermilion_bench(<name> <source> [DEPS ...])
function(vermilion_bench name source)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(bench_${name} ${source})
  target_link_libraries(bench_${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  vermilion_tree_paths(bench_${name})
endfunction()
