# Page addresses the shell opens as well as the page (the tray's Pomodoro quick start). The page's
# own file web/core/constants/shell-routes.json is the one copy; this turns it into the generated
# header orvela_shell_routes.h for the shell.
include_guard(GLOBAL)

# orvela_shell_routes_header(<folder>): writes <folder>/orvela_shell_routes.h.
function(orvela_shell_routes_header folder)
  get_filename_component(root ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/.. ABSOLUTE)
  set(routes_file ${root}/web/core/constants/shell-routes.json)
  file(READ ${routes_file} routes)
  string(JSON ORVELA_TOMATO_ROUTE GET "${routes}" tomato)
  # The address goes into a C++ string literal: only plain path characters.
  if(NOT ORVELA_TOMATO_ROUTE MATCHES "^/[A-Za-z0-9/_.-]*$")
    message(FATAL_ERROR "${routes_file}: \"tomato\" is not a plain page path: ${ORVELA_TOMATO_ROUTE}")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${routes_file})
  configure_file(${root}/src/shell_routes.h.in ${folder}/orvela_shell_routes.h @ONLY)
endfunction()
