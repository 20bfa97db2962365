# Runs the header tool on one header and passes when it fails with the expected message. KNOWN_HEADER, when given,
# is a header of a module the header's module depends on.
set(Known "")
if(KNOWN_HEADER)
	file(WRITE "${OUTPUT}/Known.rsp" "${KNOWN_HEADER}\n")
	set(Known --known "${OUTPUT}/Known.rsp")
endif()
execute_process(
	COMMAND "${TOOL}" --module BadModule --root "${ROOT}" --output "${OUTPUT}" ${Known} "${HEADER}"
	RESULT_VARIABLE Result
	ERROR_VARIABLE Errors)
if(Result EQUAL 0)
	message(FATAL_ERROR "the header tool accepted ${HEADER}")
endif()
string(FIND "${Errors}" "${EXPECTED}" Found)
if(Found EQUAL -1)
	message(FATAL_ERROR "expected \"${EXPECTED}\" in the tool's output:\n${Errors}")
endif()
