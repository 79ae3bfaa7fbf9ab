# Fails when the executable BINARY holds any symbol of the testers' tools (namespace debug):
# they belong to the debug build only. Run after linking an optimised build.
execute_process(COMMAND nm -C --defined-only ${BINARY} OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "could not list the symbols of ${BINARY}")
endif()
string(REGEX MATCH "[ \t*&(]debug::[A-Za-z_]+" found "${symbols}")
if(found)
  message(FATAL_ERROR "${BINARY} holds the debug build's tools (${found}): only the debug "
    "build may link src/debug")
endif()
