# Joins text files, in the order given, into one, a blank line between
# each and the next: the parts can then each end where their last line
# does, and the whole reads as if it had been written as one file.
# Run as a script:
#   cmake -DINPUTS=first;second;... -DOUTPUT=file -P JoinText.cmake
set(joined "")
set(separator "")
foreach(input IN LISTS INPUTS)
  file(READ "${input}" text)
  string(APPEND joined "${separator}${text}")
  set(separator "\n")
endforeach()
file(WRITE "${OUTPUT}.tmp" "${joined}")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
