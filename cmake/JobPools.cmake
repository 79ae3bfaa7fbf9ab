# The Ninja job pools of compiles and links, sized from the memory of the machine that configures
# the build (see the root CMakeLists.txt) and the linker chosen there (vermilion_linker). Measured
# peaks of the client's link, the largest (the test programs of content and main are as large), in
# memory of its own (the input files it maps on top are page cache the system can take back):
# sanitized, mold 1.9 GB in 9 s, lld 2.6 GB in 35 s, the GNU linker 9 GB in two minutes; optimised,
# each well under 1 GB. A sanitized compile holds up to 1.4 GB and about 0.5 GB on average, a unity
# batch of six feature sources or eight test sources 1 to 1.6 GB; the optimised build's compiles
# take less. Of 85 % of the memory, 45 % goes to links and 55 % to compiles, so the
# pools together stay within it while the compiles keep every core busy.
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
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=")
  if(vermilion_linker STREQUAL "mold")
    set(vermilion_link_mb 2500)
  elseif(vermilion_linker STREQUAL "lld")
    set(vermilion_link_mb 3200)
  else()
    set(vermilion_link_mb 9500)
  endif()
  # Most compiles hold 0.3 to 0.9 GB, and a unity batch of a test folder, which this pool runs,
  # 1 to 1.6 GB: on 24 GB eight of them and the four feature batches beside them fit in the
  # compiles' share, and in an 8 GB control group two compiles, a feature batch and a link.
  set(vermilion_compile_mb 1400)
else()
  set(vermilion_link_mb 1200)
  set(vermilion_compile_mb 700)
endif()
math(EXPR vermilion_budget_mb "${vermilion_memory_mb} * 85 / 100")
math(EXPR vermilion_auto_link_jobs "${vermilion_budget_mb} * 45 / 100 / ${vermilion_link_mb}")
math(EXPR vermilion_auto_compile_jobs "${vermilion_budget_mb} * 55 / 100 / ${vermilion_compile_mb}")
foreach(kind link compile)
  if(vermilion_auto_${kind}_jobs LESS 1)
    set(vermilion_auto_${kind}_jobs 1)
  endif()
endforeach()
set(VERMILION_LINK_JOBS "" CACHE STRING "Links run at once (empty: from the memory, at each configure)")
set(VERMILION_COMPILE_JOBS "" CACHE STRING
  "Compiles run at once (empty: from the memory, at each configure)")
set(vermilion_link_jobs ${vermilion_auto_link_jobs})
set(vermilion_compile_jobs ${vermilion_auto_compile_jobs})
if(VERMILION_LINK_JOBS)
  set(vermilion_link_jobs ${VERMILION_LINK_JOBS})
endif()
if(VERMILION_COMPILE_JOBS)
  set(vermilion_compile_jobs ${VERMILION_COMPILE_JOBS})
endif()
# The feature modules' unity batches have a pool of their own, beside the compile pool. Each holds 1
# to 1.6 GB where most other compiles hold 0.3 to 0.9 GB, so eight at once held 9 GB; four at once,
# with the other compiles in the jobs beside them, keep a build at 8 jobs within 5 GB most of the
# time. The client's own sources, the heaviest single compiles (1 to 1.5 GB), share the pool
# (src/main), or they meet four batches near the end of the build. The batches start first
# (see the root CMakeLists.txt), so the smaller pool costs no time: the others fill the jobs it
# leaves. At most half as many as the compile pool (at least one), which on a small machine or in
# a control group keeps the two pools together within the memory.
set(VERMILION_BATCH_JOBS "4" CACHE STRING
  "Feature unity batches compiled at once, beside the compile pool (at most half of it)")
if(NOT VERMILION_BATCH_JOBS MATCHES "^[1-9][0-9]*$")
  message(FATAL_ERROR
    "VERMILION_BATCH_JOBS is '${VERMILION_BATCH_JOBS}': give a number of jobs, 1 or more")
endif()
set(vermilion_batch_jobs ${VERMILION_BATCH_JOBS})
math(EXPR vermilion_half_compile_jobs "${vermilion_compile_jobs} / 2")
if(vermilion_half_compile_jobs LESS 1)
  set(vermilion_half_compile_jobs 1)
endif()
if(vermilion_batch_jobs GREATER vermilion_half_compile_jobs)
  set(vermilion_batch_jobs ${vermilion_half_compile_jobs})
endif()
set_property(GLOBAL APPEND PROPERTY JOB_POOLS vermilion_link=${vermilion_link_jobs}
  vermilion_compile=${vermilion_compile_jobs} vermilion_batch=${vermilion_batch_jobs})
set(CMAKE_JOB_POOL_LINK vermilion_link)
set(CMAKE_JOB_POOL_COMPILE vermilion_compile)
message(STATUS "Job pools: ${vermilion_compile_jobs} compiles, ${vermilion_batch_jobs} feature "
  "batches and ${vermilion_link_jobs} links at once (${vermilion_memory_mb} MB of memory, "
  "linker ${vermilion_linker})")
