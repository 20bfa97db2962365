# Runs the host once per test prefix (the first two parts of a test's name) of the given modules, so that what a run
# of one group leaves behind at shut-down (a crash, a hang) fails the check as much as a failing test does.
# Arguments: HOST (the host program), PROJECT (the project folder), MODULES (test-name roots separated by "+").
foreach(Required IN ITEMS HOST PROJECT MODULES)
	if(NOT DEFINED ${Required})
		message(FATAL_ERROR "RunEachTestPrefix.cmake needs -D${Required}=...")
	endif()
endforeach()

execute_process(COMMAND "${HOST}" -project=${PROJECT} -list-tests=${MODULES}
	OUTPUT_VARIABLE Listed RESULT_VARIABLE ListResult)
if(NOT ListResult EQUAL 0)
	message(FATAL_ERROR "Listing the tests of ${MODULES} failed: ${ListResult}")
endif()

string(REPLACE "\n" ";" Lines "${Listed}")
set(Prefixes)
foreach(Line IN LISTS Lines)
	if(Line MATCHES "^([A-Za-z0-9_]+\\.[A-Za-z0-9_]+)\\.")
		list(APPEND Prefixes "${CMAKE_MATCH_1}")
	endif()
endforeach()
list(REMOVE_DUPLICATES Prefixes)
if(NOT Prefixes)
	message(FATAL_ERROR "No tests of ${MODULES} were listed")
endif()

set(Failed)
foreach(Prefix IN LISTS Prefixes)
	execute_process(COMMAND "${HOST}" -project=${PROJECT} -run-tests=${Prefix}
		OUTPUT_VARIABLE Output ERROR_VARIABLE Output RESULT_VARIABLE Result)
	if(Result EQUAL 0)
		message(STATUS "${Prefix}: exit 0")
	else()
		message(STATUS "${Prefix}: ${Result}\n${Output}")
		list(APPEND Failed "${Prefix}")
	endif()
endforeach()
if(Failed)
	message(FATAL_ERROR "The host did not exit 0 for: ${Failed}")
endif()
