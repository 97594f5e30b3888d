# Every program and module is linked with its debug information, which then moves to
# <module>.debug beside it; the module keeps a debug link to that file, so debuggers still find it.
# Wine reads the whole image of a module when it maps it, debug sections included: with them
# inside, the shell's own modules made every start of it tens of milliseconds slower.
foreach(lang C CXX)
  foreach(rule LINK_EXECUTABLE CREATE_SHARED_LIBRARY CREATE_SHARED_MODULE)
    list(APPEND CMAKE_${lang}_${rule}
      "${CMAKE_OBJCOPY} --only-keep-debug <TARGET> <TARGET>.debug"
      "${CMAKE_OBJCOPY} --strip-debug --add-gnu-debuglink=<TARGET>.debug <TARGET>")
  endforeach()
endforeach()
