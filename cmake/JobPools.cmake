# The Ninja job pools of compiles and links, sized from the memory of the machine that configures
# the build (see the root CMakeLists.txt) and the linker chosen there (vermilion_linker). Measured
# peaks of the client's link, the largest (the test programs of content and main are as large), in
# memory of its own (the input files it maps on top are page cache the system can take back):
# sanitized, mold 1.9 GB in 9 s, lld 2.6 GB in 35 s, the GNU linker 9 GB in two minutes; optimised,
# each well under 1 GB.
cmake_host_system_information(RESULT vermilion_memory_mb QUERY TOTAL_PHYSICAL_MEMORY)
# A build confined to a control group (a container, `systemd-run --scope -p MemoryMax=8G`) has the
# group's limit, not the machine's memory: the smaller of the two is what the pools share. Both
# the unified hierarchy (memory.max) and the older memory controller (memory.limit_in_bytes).
if(EXISTS /proc/self/cgroup)
  file(STRINGS /proc/self/cgroup vermilion_cgroups)
  foreach(line IN LISTS vermilion_cgroups)
    set(vermilion_limit_file "")
    if(line MATCHES "^0::(.*)$")
      set(vermilion_limit_file "/sys/fs/cgroup${CMAKE_MATCH_1}/memory.max")
    elseif(line MATCHES "^[0-9]+:([^:]*,)?memory(,[^:]*)?:(.*)$")
      set(vermilion_limit_file "/sys/fs/cgroup/memory${CMAKE_MATCH_3}/memory.limit_in_bytes")
    endif()
    if(vermilion_limit_file AND EXISTS "${vermilion_limit_file}")
      file(STRINGS "${vermilion_limit_file}" vermilion_limit LIMIT_COUNT 1)
      # "max" or a number near 2^63 means no limit; CMake's integers are 64-bit.
      if(vermilion_limit MATCHES "^[0-9]+$" AND vermilion_limit LESS 1099511627776)
        math(EXPR vermilion_limit_mb "${vermilion_limit} / 1048576")
        if(vermilion_limit_mb LESS vermilion_memory_mb)
          set(vermilion_memory_mb ${vermilion_limit_mb})
        endif()
      endif()
    endif()
  endforeach()
endif()
# Three pools share 85 % of that memory: the links, the heavy compiles (the feature modules' and
# the test programs' unity batches, and the client's own three sources) and the other compiles.
# Each is counted at the mean of what its jobs held in cold builds at eight jobs, a link at its
# measured peak. Sanitized: a feature batch 1.07 GB (at most 1.6), a test batch 1.18 GB (at most
# 2.0), another compile 0.38 GB (at most 1.1); optimised: 0.94 GB a batch, 0.33 GB another
# compile. Eight jobs held at most 4.6 GB in a sanitized `make demo` (three batches) and 5.6 GB
# with four, so means, not the single largest compile, are what many jobs at once add up to. A
# quarter of the memory goes to links (at least one), seven tenths of what remains to the heavy
# compiles (at least one), the rest to the other compiles (at least one). The batches are half of
# a build's compile time, so their pool sets how fast it ends: in an 8 GB group that is three
# batches, four other compiles and a link (the optimised build: four, five and one).
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=")
  if(vermilion_linker STREQUAL "mold")
    set(vermilion_link_mb 1900)
  elseif(vermilion_linker STREQUAL "lld")
    set(vermilion_link_mb 2600)
  else()
    set(vermilion_link_mb 9000)
  endif()
  set(vermilion_heavy_mb 1100)
  set(vermilion_compile_mb 400)
else()
  set(vermilion_link_mb 1200)
  set(vermilion_heavy_mb 950)
  set(vermilion_compile_mb 350)
endif()
math(EXPR vermilion_budget_mb "${vermilion_memory_mb} * 85 / 100")
set(VERMILION_LINK_JOBS "" CACHE STRING "Links run at once (empty: from the memory, at each configure)")
set(VERMILION_BATCH_JOBS "" CACHE STRING
  "Heavy compiles (unity batches, the client's sources) run at once (empty: from the memory)")
set(VERMILION_COMPILE_JOBS "" CACHE STRING
  "Other compiles run at once (empty: from the memory, at each configure)")
foreach(kind LINK BATCH COMPILE)
  if(NOT VERMILION_${kind}_JOBS STREQUAL "" AND NOT VERMILION_${kind}_JOBS MATCHES "^[1-9][0-9]*$")
    message(FATAL_ERROR
      "VERMILION_${kind}_JOBS is '${VERMILION_${kind}_JOBS}': give a number of jobs, 1 or more, "
      "or leave it empty to size the pool from the memory")
  endif()
endforeach()
# Sets vermilion_<kind>_jobs to VERMILION_<KIND>_JOBS when it is given, or else to the jobs of
# `each_mb` that `share_mb` (an expression) holds, at least one even where that is less than one
# job's figure (a machine smaller than this build wants).
macro(vermilion_pool_jobs kind KIND share_mb each_mb)
  if(VERMILION_${KIND}_JOBS)
    set(vermilion_${kind}_jobs ${VERMILION_${KIND}_JOBS})
  else()
    math(EXPR vermilion_${kind}_jobs "(${share_mb}) / ${each_mb}")
    if(vermilion_${kind}_jobs LESS 1)
      set(vermilion_${kind}_jobs 1)
    endif()
  endif()
endmacro()
vermilion_pool_jobs(link LINK "${vermilion_budget_mb} / 4" ${vermilion_link_mb})
# What the links leave goes to the compiles.
math(EXPR vermilion_left_mb "${vermilion_budget_mb} - ${vermilion_link_jobs} * ${vermilion_link_mb}")
vermilion_pool_jobs(batch BATCH "${vermilion_left_mb} * 7 / 10" ${vermilion_heavy_mb})
vermilion_pool_jobs(compile COMPILE
  "${vermilion_left_mb} - ${vermilion_batch_jobs} * ${vermilion_heavy_mb}" ${vermilion_compile_mb})
set_property(GLOBAL APPEND PROPERTY JOB_POOLS vermilion_link=${vermilion_link_jobs}
  vermilion_compile=${vermilion_compile_jobs} vermilion_batch=${vermilion_batch_jobs})
set(CMAKE_JOB_POOL_LINK vermilion_link)
set(CMAKE_JOB_POOL_COMPILE vermilion_compile)
message(STATUS "Job pools: ${vermilion_batch_jobs} heavy compiles, ${vermilion_compile_jobs} other "
  "compiles and ${vermilion_link_jobs} links at once (${vermilion_memory_mb} MB of memory, "
  "linker ${vermilion_linker})")
