# Fails unless every target the replay program lists (--list) has a seed
# corpus folder fuzz/corpus/<target>/ holding at least one file.
#   cmake -DREPLAY=<tarqon_fuzz_replay> -DCORPUS=<fuzz/corpus> -P EveryTargetHasSeeds.cmake
execute_process(COMMAND "${REPLAY}" --list
                OUTPUT_VARIABLE listed
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${REPLAY} --list failed (${status})")
endif()
string(REPLACE "\n" ";" targets "${listed}")
set(count 0)
set(missing "")
foreach(target IN LISTS targets)
  if(target STREQUAL "" OR target STREQUAL "replay_self_check")
    continue()
  endif()
  math(EXPR count "${count} + 1")
  file(GLOB_RECURSE seeds LIST_DIRECTORIES false "${CORPUS}/${target}/*")
  if(NOT seeds)
    list(APPEND missing "${target}")
  endif()
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "${REPLAY} --list named no target")
endif()
if(missing)
  list(JOIN missing ", " named)
  message(FATAL_ERROR "fuzz targets without a seed corpus in ${CORPUS}: ${named} "
                      "(seeds/MakeFuzzSeeds.cpp writes seeds from what the program writes)")
endif()
message(STATUS "${count} fuzz targets, each with seeds")
