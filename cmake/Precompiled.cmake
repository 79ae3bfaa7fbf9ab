# Precompiled headers for the modules above the protocol and the configuration tables.
#
# A feature's source pays most of its compile time parsing the same headers: the generated
# protocol messages (the core module's messages pull in most of the others), the configuration
# tables' messages, the protocol library, JSON, fmt and the standard library. They are parsed
# once here, into one header for the client's modules and one for the test programs (whose flags
# differ: warnings are errors there, and GoogleTest is added), and every target whose sources can
# reach those headers reuses it. A target that does not link the configuration, the protocol and
# the network keeps parsing its own includes: a precompiled header gives no target an include path
# it lacks, since an #include still has to find its file.
#
# A precompiled header is loaded whole into every unit that uses it, needed or not: the full one
# (about 400 MB) makes each unit hold about 490 MB before it parses a line of its own. The
# modules whose sources seldom reach the generated messages (the network, the platform, the UI
# framework and its widgets: 127 units, of which 16 include a generated header) use a header of
# the libraries alone (about 160 MB) instead. Measured sanitized, each of their units then holds
# 370 MB instead of 600 MB on average and compiles 14 % sooner; most of a build's eight parallel
# compiles are these modules' between the feature batches, so the build's memory peak falls with
# them. The app, the debug tools and the test server also reach few configuration tables, but
# each of their units parses the protocol messages anyway, which costs them 20 to 60 % more time
# without the full header, so they keep it.
#
# Each reusing target must be compiled with the flags of the header's own target, or the compiler
# ignores the header (-Winvalid-pch says so, and fails the test programs, which build with -Werror);
# the targets below link what their users link, so their flags are the users' flags.

set(vermilion_pch_library_headers
  <algorithm> <any> <array> <cmath> <coroutine> <cstdint> <cstring> <deque> <fstream>
  <functional> <map> <memory> <mutex> <optional> <random> <ranges> <set> <span> <string>
  <typeindex> <unordered_map> <utility> <variant> <vector>
  <fmt/format.h> <nlohmann/json.hpp>
  <google/protobuf/message.h> <google/protobuf/generated_message_reflection.h>
  <google/protobuf/extension_set.h> <google/protobuf/descriptor.pb.h>
  <google/protobuf/generated_message_bases.h>)
set(vermilion_pch_headers ${vermilion_pch_library_headers}
  [["config/db_configs.pb.h"]] [["protocol/module_core.pb.h"]])

# The client's modules that compile against the libraries' header alone.
set(vermilion_pch_library_users
  vermilion_net vermilion_platform vermilion_ui_framework vermilion_ui_widgets)

# The targets a precompiled header serves link all three of these (directly or through others).
set(vermilion_pch_requires vermilion_config vermilion_protocol vermilion_net)

# vermilion_linked_targets(<target> <out>): the targets whose usage requirements (include folders,
# definitions) <target> compiles with: those it links itself, and those they link publicly, on
# down. A static library's private dependency ($<LINK_ONLY:...>) is linked but gives its
# dependants no include folder, so it is not followed.
function(vermilion_linked_targets target out)
  set(seen ${target})
  get_target_property(type ${target} TYPE)
  set(queue)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(queue ${target} LINK_LIBRARIES)
    if(NOT queue)
      set(queue)
    endif()
  endif()
  while(queue)
    list(POP_FRONT queue current)
    if(current MATCHES "^\\$<" OR NOT TARGET ${current})
      continue()
    endif()
    get_target_property(aliased ${current} ALIASED_TARGET)
    if(aliased)
      set(current ${aliased})
    endif()
    if(current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND queue ${interface})
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# vermilion_directory_targets(<dir> <out>): the targets declared in <dir> and its subfolders.
function(vermilion_directory_targets dir out)
  get_directory_property(targets DIRECTORY ${dir} BUILDSYSTEM_TARGETS)
  get_directory_property(subdirs DIRECTORY ${dir} SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    vermilion_directory_targets(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

set(vermilion_pch_source ${PROJECT_BINARY_DIR}/generated/vermilion_pch.cpp)
file(CONFIGURE OUTPUT ${vermilion_pch_source} CONTENT "// The precompiled headers' own unit.\n")

add_library(vermilion_pch STATIC ${vermilion_pch_source})
target_compile_options(vermilion_pch PRIVATE ${VERMILION_WARNINGS})
target_link_libraries(vermilion_pch PRIVATE ${vermilion_pch_requires}
  nlohmann_json::nlohmann_json fmt::fmt)
target_precompile_headers(vermilion_pch PRIVATE ${vermilion_pch_headers})

add_library(vermilion_pch_library STATIC ${vermilion_pch_source})
target_compile_options(vermilion_pch_library PRIVATE ${VERMILION_WARNINGS})
target_link_libraries(vermilion_pch_library PRIVATE ${vermilion_pch_requires}
  nlohmann_json::nlohmann_json fmt::fmt)
target_precompile_headers(vermilion_pch_library PRIVATE ${vermilion_pch_library_headers})

add_library(vermilion_test_pch STATIC ${vermilion_pch_source})
target_compile_options(vermilion_test_pch PRIVATE ${VERMILION_WARNINGS} -Werror
  -fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)
target_link_libraries(vermilion_test_pch PRIVATE ${vermilion_pch_requires}
  nlohmann_json::nlohmann_json fmt::fmt GTest::gmock GTest::gtest)
target_precompile_headers(vermilion_test_pch PRIVATE ${vermilion_pch_headers}
  <gtest/gtest.h> <gmock/gmock.h> ${PROJECT_SOURCE_DIR}/testing/tree_paths.h)

# Every folder the build declares targets in, but the benchmarks (compiled without the warnings).
get_directory_property(vermilion_pch_dirs DIRECTORY ${PROJECT_SOURCE_DIR} SUBDIRECTORIES)
list(FILTER vermilion_pch_dirs EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/bench")
foreach(dir IN LISTS vermilion_pch_dirs)
  vermilion_directory_targets(${dir} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE|OBJECT_LIBRARY)$")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    if(NOT sources)
      continue()
    endif()
    vermilion_linked_targets(${target} linked)
    set(served TRUE)
    foreach(required IN LISTS vermilion_pch_requires)
      if(NOT required IN_LIST linked)
        set(served FALSE)
      endif()
    endforeach()
    if(NOT served)
      continue()
    endif()
    if("GTest::gtest" IN_LIST linked OR "GTest::gmock" IN_LIST linked OR target MATCHES "^test_")
      target_precompile_headers(${target} REUSE_FROM vermilion_test_pch)
      # The folders' header is in the precompiled one.
      get_target_property(options ${target} COMPILE_OPTIONS)
      if(options)
        list(REMOVE_ITEM options ${VERMILION_TREE_PATHS_INCLUDE})
        set_target_properties(${target} PROPERTIES COMPILE_OPTIONS "${options}")
      endif()
    elseif(target IN_LIST vermilion_pch_library_users)
      target_precompile_headers(${target} REUSE_FROM vermilion_pch_library)
    else()
      target_precompile_headers(${target} REUSE_FROM vermilion_pch)
    endif()
  endforeach()
endforeach()
