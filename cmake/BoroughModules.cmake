# borough_platform_module(<name> SOURCES <files...> [USES <modules...>])
#
# One module of the engine layer: the static library platform_<name>, built from its own folder, linked
# to the modules it USES and to nothing else. Links run one way (the include check in tests/build
# fails on a file that includes a module its own does not reach); a module that wraps a library links
# it PRIVATE, so the library's headers stay inside the module. `platform` links every module, for tests
# and benchmarks.
function(borough_platform_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;USES" ${ARGN})
  add_library(platform_${name} STATIC ${ARG_SOURCES})
  target_include_directories(platform_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_definitions(platform_${name} PUBLIC GLM_ENABLE_EXPERIMENTAL GLM_FORCE_XYZW_ONLY)
  target_link_libraries(platform_${name} PUBLIC glm::glm)
  foreach(use IN LISTS ARG_USES)
    target_link_libraries(platform_${name} PUBLIC platform_${use})
  endforeach()
  target_link_libraries(platform INTERFACE platform_${name})
endfunction()
