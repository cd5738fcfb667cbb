# Compiles a text file (page scripts) into a std::string_view, so scripts stay real .js files
# that editors and linters see, and no script text lives inside C++ sources.
include_guard(GLOBAL)

# orvela_embed_text(<var receiving the generated .cpp> <C++ namespace> <symbol> <file>)
function(orvela_embed_text out_var namespace symbol file)
  file(READ ${file} ORVELA_EMBED_CONTENT)
  string(FIND "${ORVELA_EMBED_CONTENT}" ")orvela_embed\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${file} contains the raw-string delimiter")
  endif()
  set(ORVELA_EMBED_NAMESPACE ${namespace})
  set(ORVELA_EMBED_SYMBOL ${symbol})
  set(cpp ${CMAKE_CURRENT_BINARY_DIR}/embedded_${symbol}.cpp)
  file(CONFIGURE OUTPUT ${cpp} @ONLY CONTENT
"// Generated from @file@; edit that file instead.
#include <string_view>
namespace @ORVELA_EMBED_NAMESPACE@ {
extern const std::string_view @ORVELA_EMBED_SYMBOL@;
const std::string_view @ORVELA_EMBED_SYMBOL@ = R\"orvela_embed(@ORVELA_EMBED_CONTENT@)orvela_embed\";
}  // namespace @ORVELA_EMBED_NAMESPACE@
")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
  # Generated code keeps to no warning policy of ours.
  set_source_files_properties(${cpp} PROPERTIES COMPILE_OPTIONS "-w")
  set(${out_var} ${cpp} PARENT_SCOPE)
endfunction()
