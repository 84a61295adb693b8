# Gives every symbol that a partially linked copy of the program defines a
# name of its own (ENTRY_copy.name), except the copy's entry (the one
# symbol whose name holds ENTRY), so that the copy links beside the other
# copy of the same sources. One copy of an inline function is kept for all
# objects that hold it under the same name (a shared group, a COMDAT
# section), which would pair this copy's code with the other copy's: its
# ELF groups are dissolved, and its PE sections named for such a function
# ("section$name", which the linker keeps once by that name) and their
# section symbols get names of their own as well.
#
#   cmake -DNM=nm -DOBJCOPY=objcopy -DOBJDUMP=objdump -DENTRY=name -DINPUT=in.o -DOUTPUT=out.o
#         -P localize-copy.cmake
execute_process(COMMAND ${NM} -g --defined-only ${INPUT} OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "localize-copy: ${NM} failed on ${INPUT}")
endif()
string(REGEX MATCHALL "[^ \n]+\n" names "${listing}")
set(entry)
set(renames)
foreach(name ${names})
  string(STRIP "${name}" name)
  if(name MATCHES "${ENTRY}")
    list(APPEND entry ${name})
  else()
    string(APPEND renames "${name} ${ENTRY}_copy.${name}\n")
  endif()
endforeach()
list(LENGTH entry count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "localize-copy: ${INPUT} defines ${count} symbols named for ${ENTRY}, not one")
endif()

execute_process(COMMAND ${OBJDUMP} -h ${INPUT} OUTPUT_VARIABLE sections RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "localize-copy: ${OBJDUMP} failed on ${INPUT}")
endif()
string(REGEX MATCHALL "\n *[0-9]+ [^ \n]+" headers "${sections}")
set(section_renames)
foreach(header ${headers})
  string(REGEX REPLACE "^\n *[0-9]+ " "" section "${header}")
  if(section MATCHES "^([^$]+)[$](.+)$")
    set(renamed "${CMAKE_MATCH_1}$${ENTRY}.${CMAKE_MATCH_2}")
    list(APPEND section_renames --rename-section "${section}=${renamed}")
    # The section's own symbol, which names it as a COMDAT section, too.
    string(APPEND renames "${section} ${renamed}\n")
  endif()
endforeach()
file(WRITE ${OUTPUT}.renames "${renames}")

execute_process(COMMAND ${OBJCOPY} --remove-section=.group --redefine-syms=${OUTPUT}.renames
                        ${section_renames} ${INPUT} ${OUTPUT}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "localize-copy: ${OBJCOPY} failed on ${INPUT}")
endif()
