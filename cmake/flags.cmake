# Flag bundles: every target says which of them it uses.

# Warnings, as errors, for our own code.
add_library(tervane_warnings INTERFACE)
target_compile_options(tervane_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow
  -Wcast-align -Wformat=2 -Wundef -Wnull-dereference -Werror)

# What the shipped library may use: no exceptions, no RTTI, nothing exported
# unless marked.
add_library(tervane_embedded INTERFACE)
target_compile_options(tervane_embedded INTERFACE
  -fvisibility=hidden
  $<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions -fno-rtti -fvisibility-inlines-hidden -fno-threadsafe-statics>)
