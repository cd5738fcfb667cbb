# The warning policy of our own code, shared by the main build and the fuzz build: warnings as
# errors, conversions included. Vendored and generated code does not take it (generated sources
# opt out where they are made), and third-party headers come in as imported (system) include
# folders, so their warnings stay out.
include_guard(GLOBAL)

# Designated initialisers that leave fields at their defaults are the idiom of our option records.
add_library(orvela_warnings INTERFACE)
target_compile_options(orvela_warnings INTERFACE
  $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wconversion -Wsign-conversion -Werror -Wno-missing-field-initializers>)

# Links orvela_warnings to every library and program defined in `dir` and the folders below it.
function(orvela_link_warnings dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$")
      target_link_libraries(${target} PRIVATE orvela_warnings)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    orvela_link_warnings(${sub})
  endforeach()
endfunction()
