# Page facts the shell uses as well: the addresses it opens (the tray's Pomodoro quick start) and the
# application title of the main window. The page's own files web/core/constants/shell-routes.json
# and app-title.json are the one copy; this turns them into the generated header
# orvela_shell_routes.h for the shell.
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
  set(title_file ${root}/web/core/constants/app-title.json)
  file(READ ${title_file} title)
  string(JSON ORVELA_APP_TITLE GET "${title}" title)
  # The title goes into a C++ string literal too: no quote, backslash or line break.
  string(FIND "${ORVELA_APP_TITLE}" "\"" quote_at)
  string(FIND "${ORVELA_APP_TITLE}" "\\" backslash_at)
  string(FIND "${ORVELA_APP_TITLE}" "\n" newline_at)
  if(ORVELA_APP_TITLE STREQUAL "" OR NOT quote_at EQUAL -1 OR NOT backslash_at EQUAL -1 OR NOT newline_at EQUAL -1)
    message(FATAL_ERROR "${title_file}: \"title\" must be a plain one-line text: ${ORVELA_APP_TITLE}")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${routes_file} ${title_file})
  configure_file(${root}/src/shell_routes.h.in ${folder}/orvela_shell_routes.h @ONLY)
endfunction()
