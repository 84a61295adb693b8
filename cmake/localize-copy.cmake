# Makes every symbol that a partially linked copy of the program defines
# local to it, except its entry (the one symbol whose name holds ENTRY), so
# that the copy links beside the other copy of the same sources.
#
#   cmake -DNM=nm -DOBJCOPY=objcopy -DENTRY=name -DINPUT=in.o -DOUTPUT=out.o -P localize-copy.cmake
execute_process(COMMAND ${NM} -g --defined-only ${INPUT} OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "localize-copy: ${NM} failed on ${INPUT}")
endif()
string(REGEX MATCHALL "[^ \n]*${ENTRY}[^ \n]*" entries "${symbols}")
list(LENGTH entries count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "localize-copy: ${INPUT} defines ${count} symbols named for ${ENTRY}, not one")
endif()
execute_process(COMMAND ${OBJCOPY} --keep-global-symbol=${entries} ${INPUT} ${OUTPUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "localize-copy: ${OBJCOPY} failed on ${INPUT}")
endif()
