# One way to declare a native test program: its sources, what it links, and how ctest runs it.
#
#   orvela_native_test(<target> LIBS <targets…> [SOURCES <files…>] [SUPPORT <files…>]
#                      [DEFINES <definitions…>] [INCLUDES <dirs…>] [DISPLAY])
#
# Without SOURCES the program takes every *_test.cpp of the folder that no earlier call of the
# folder named, so a new test file needs no build line: name a folder's special programs first and
# its plain one last. SUPPORT holds helper sources that are not tests. Every program links the
# shared test support (tests/native/support) and GoogleTest's main, and runs in the tests' time
# zone; DISPLAY runs it under its own Xvfb (for GTK code that needs a display).
set(ORVELA_TEST_TZ "Asia/Shanghai")

add_library(orvela_test_support INTERFACE)
target_include_directories(orvela_test_support INTERFACE ${CMAKE_CURRENT_LIST_DIR}/../tests/native)

function(orvela_native_test target)
  cmake_parse_arguments(arg "DISPLAY" "" "SOURCES;SUPPORT;LIBS;DEFINES;INCLUDES" ${ARGN})
  if(arg_SOURCES)
    list(TRANSFORM arg_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
  else()
    file(GLOB arg_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
    get_directory_property(claimed ORVELA_CLAIMED_TESTS)
    if(claimed)
      list(REMOVE_ITEM arg_SOURCES ${claimed})
    endif()
  endif()
  if(NOT arg_SOURCES)
    message(FATAL_ERROR "orvela_native_test(${target}): no *_test.cpp left in ${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  set_property(DIRECTORY APPEND PROPERTY ORVELA_CLAIMED_TESTS ${arg_SOURCES})

  add_executable(${target} ${arg_SOURCES} ${arg_SUPPORT})
  target_link_libraries(${target} PRIVATE ${arg_LIBS} orvela_test_support GTest::gtest_main)
  if(arg_DEFINES)
    target_compile_definitions(${target} PRIVATE ${arg_DEFINES})
  endif()
  if(arg_INCLUDES)
    target_include_directories(${target} PRIVATE ${arg_INCLUDES})
  endif()
  if(arg_DISPLAY)
    add_test(NAME ${target} COMMAND xvfb-run -a -s "-screen 0 1280x800x24" $<TARGET_FILE:${target}>)
    set_tests_properties(${target} PROPERTIES ENVIRONMENT "TZ=${ORVELA_TEST_TZ};NO_AT_BRIDGE=1;GDK_BACKEND=x11")
  else()
    # Listing a program's tests loads its libraries (GTK, WebKit): on a busy machine that takes
    # longer than the default five seconds, which failed the build.
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 120 PROPERTIES ENVIRONMENT "TZ=${ORVELA_TEST_TZ}")
  endif()
endfunction()
