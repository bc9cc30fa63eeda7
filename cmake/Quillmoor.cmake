# Adds every direct sub-folder of DIR that has a CMakeLists.txt, in name order.
function(qm_add_subdirs dir)
  file(GLOB children RELATIVE ${CMAKE_SOURCE_DIR}/${dir} ${CMAKE_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    set(path ${CMAKE_SOURCE_DIR}/${dir}/${child})
    if(IS_DIRECTORY ${path} AND EXISTS ${path}/CMakeLists.txt
       AND NOT "${dir}/${child}" STREQUAL "src/platform"
       AND NOT "${dir}/${child}" STREQUAL "tests/support")
      add_subdirectory(${path})
    endif()
  endforeach()
endfunction()

# qm_add_test(NAME name SOURCES ... LIBS ... [QT])
# One GoogleTest executable registered with ctest. QT gives it the shared main that
# creates a QApplication on the offscreen platform with a fixed 1920 x 1080 screen and
# fresh QUILLMOOR_HOME and XDG_CONFIG_HOME folders; without QT it gets a plain main.
function(qm_add_test)
  cmake_parse_arguments(T "QT" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  if(T_QT)
    target_link_libraries(${T_NAME} PRIVATE qm_test_main_qt)
  else()
    target_link_libraries(${T_NAME} PRIVATE qm_test_main)
  endif()
  target_include_directories(${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${T_NAME}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    PROPERTIES ENVIRONMENT "QM_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}/data"
    DISCOVERY_TIMEOUT 60)
endfunction()

# qm_folder_library(NAME name [LIBS ...])
# The library of one source folder: every .cpp of the folder; include root is src/, so
# headers are included as "folder/file.h". A folder with no sources yet is an interface
# library, so dependents link to it already.
function(qm_folder_library)
  cmake_parse_arguments(L "" "NAME" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${L_NAME} STATIC ${sources})
    target_include_directories(${L_NAME} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${L_NAME} PUBLIC ${L_LIBS})
  else()
    add_library(${L_NAME} INTERFACE)
    target_include_directories(${L_NAME} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${L_NAME} INTERFACE ${L_LIBS})
  endif()
endfunction()
