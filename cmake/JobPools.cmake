# The Ninja job pools of compiles and links, sized from the memory of the machine that configures
# the build (see the root CMakeLists.txt). Measured peaks: a sanitized link of the client or of a
# large test program holds about 4.4 GB, a sanitized compile up to 1.4 GB and about 0.5 GB on
# average; the optimised build's jobs take far less. Of 85 % of the memory, 45 % goes to links
# and 55 % to compiles at 1 GB each, so the pools together stay within it while the compiles
# keep every core busy.
cmake_host_system_information(RESULT vermilion_memory_mb QUERY TOTAL_PHYSICAL_MEMORY)
if(CMAKE_CXX_FLAGS MATCHES "-fsanitize=")
  set(vermilion_link_mb 4500)
  set(vermilion_compile_mb 1000)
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
set_property(GLOBAL APPEND PROPERTY JOB_POOLS vermilion_link=${vermilion_link_jobs}
  vermilion_compile=${vermilion_compile_jobs})
set(CMAKE_JOB_POOL_LINK vermilion_link)
set(CMAKE_JOB_POOL_COMPILE vermilion_compile)
message(STATUS "Job pools: ${vermilion_compile_jobs} compiles and ${vermilion_link_jobs} links at "
  "once (${vermilion_memory_mb} MB of memory)")
