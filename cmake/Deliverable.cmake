# add_deliverable(<target> FILE <shipped file name> EXPORTS <names...>
#                 [SOURCES <files...>] [LIBS <targets...>] [OUTPUT_DIR <dir>]
#                 [IMPORTS_FROM <module file name> IMPORTS <names...>]
#                 [TEST_ONLY] [KEEP_THREAD_CALLS] [DLL_MAIN] [NEEDS <file>])
#
# Declares a shipped library: built under its exact file name (which is also
# its soname), exporting exactly the listed names and nothing else, linked as
# every library of the system is (hidden symbols, symbols bound inside the
# module, no unique symbols that would survive an unload).  Plug-ins land in
# ${ENG_OUTPUT_DIR}, side by side as they would be installed.
#
# Every library gets the load-time hook that asks not to be told of threads
# starting and ending, unless KEEP_THREAD_CALLS says it must be told.
# TEST_ONLY builds a library the same way for tests (stand-in modules,
# fixtures) without listing it among the shipped ones that the export,
# robustness, bench and Windows checks go by.
#
# IMPORTS_FROM names the one module (besides the run-time and Tamrik32.dll)
# whose functions the library imports by name, and IMPORTS those functions
# (an engine library calling back into the plug-in that loads it).  The
# library is linked against an import stand-in of that name (an import
# library on Windows, a stub with that soname on Linux) that is never
# shipped, so loading it fails as on Windows when the module is absent.  The
# export checks hold it to exactly those imports.
#
# DLL_MAIN: the library defines its own DllMain, whose answer decides whether
# it loads (it is then told of threads too, as KEEP_THREAD_CALLS).  On Linux
# the platform's LoadLibraryA calls it as Windows does.
#
# NEEDS <file>: the library loads <file> from its own folder when it is
# loaded, and cannot load without it; checks that load every plug-in pass
# over it while that file is not beside it.
#
# An export named as Windows decorates a __stdcall function ("_Name@4") is
# exported under that name from the Windows form and under its plain name
# from the ELF form, where such functions are not decorated (ENG_ELF_EXPORTS
# holds the ELF names).
function(add_deliverable target)
  cmake_parse_arguments(D "TEST_ONLY;KEEP_THREAD_CALLS;DLL_MAIN" "FILE;OUTPUT_DIR;NEEDS;IMPORTS_FROM"
                        "EXPORTS;SOURCES;LIBS;IMPORTS" ${ARGN})
  if(NOT D_FILE OR NOT D_EXPORTS)
    message(FATAL_ERROR "add_deliverable(${target}): FILE and EXPORTS are required")
  endif()
  if(NOT D_OUTPUT_DIR)
    set(D_OUTPUT_DIR ${ENG_OUTPUT_DIR})
  endif()
  get_filename_component(stem "${D_FILE}" NAME_WLE)
  get_filename_component(ext "${D_FILE}" LAST_EXT)

  add_library(${target} SHARED ${D_SOURCES})
  target_link_libraries(${target} PRIVATE ${D_LIBS})
  if(D_DLL_MAIN)
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:platform_dll_entry>)
    target_link_libraries(${target} PRIVATE platform)
  elseif(NOT D_KEEP_THREAD_CALLS)
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:platform_dll_main>)
    target_link_libraries(${target} PRIVATE platform)
  endif()
  set_target_properties(${target} PROPERTIES
    PREFIX "" OUTPUT_NAME "${stem}" SUFFIX "${ext}"
    LIBRARY_OUTPUT_DIRECTORY "${D_OUTPUT_DIR}"
    RUNTIME_OUTPUT_DIRECTORY "${D_OUTPUT_DIR}"
    ARCHIVE_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/implib"
    C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  set_property(TARGET ${target} PROPERTY ENG_SHIPPED_FILE "${D_FILE}")
  set_property(TARGET ${target} PROPERTY ENG_EXPORTS "${D_EXPORTS}")
  set(elf_exports "")
  foreach(name ${D_EXPORTS})
    eng_elf_export_name(elf_name "${name}")
    list(APPEND elf_exports "${elf_name}")
  endforeach()
  set_property(TARGET ${target} PROPERTY ENG_ELF_EXPORTS "${elf_exports}")
  set_property(TARGET ${target} PROPERTY ENG_NEEDS "${D_NEEDS}")
  set_property(TARGET ${target} PROPERTY ENG_IMPORT_MODULE "${D_IMPORTS_FROM}")
  set_property(TARGET ${target} PROPERTY ENG_IMPORTS "${D_IMPORTS}")
  if(NOT D_TEST_ONLY)
    set_property(GLOBAL APPEND PROPERTY ENG_DELIVERABLES ${target})
  endif()
  if(D_IMPORTS_FROM)
    eng_import_stand_in(${target}_imports "${D_IMPORTS_FROM}" ${D_IMPORTS})
    target_link_libraries(${target} PRIVATE ${target}_imports)
  endif()

  set(gen "${CMAKE_CURRENT_BINARY_DIR}/${target}_exports")
  if(WIN32)
    set(def "LIBRARY \"${D_FILE}\"\nEXPORTS\n")
    foreach(name ${D_EXPORTS})
      # A decorated name is given as written; the symbol is named without
      # the leading underscore that the i386 form adds.
      if(name MATCHES "^_([A-Za-z_][A-Za-z0-9_]*@[0-9]+)$")
        string(APPEND def "  ${name} = ${CMAKE_MATCH_1}\n")
      else()
        string(APPEND def "  ${name}\n")
      endif()
    endforeach()
    file(WRITE "${gen}.def" "${def}")
    target_sources(${target} PRIVATE "${gen}.def")
    target_link_options(${target} PRIVATE -static -static-libgcc -static-libstdc++
                        -Wl,--enable-stdcall-fixup)
  else()
    set(map "{\n  global:\n")
    foreach(name ${elf_exports})
      string(APPEND map "    ${name};\n")
    endforeach()
    string(APPEND map "  local: *;\n};\n")
    file(WRITE "${gen}.map" "${map}")
    target_compile_options(${target} PRIVATE -fno-gnu-unique)
    target_link_options(${target} PRIVATE "-Wl,--version-script=${gen}.map" -Wl,-Bsymbolic
                        -Wl,--no-undefined -Wl,-z,defs)
    # Like a library installed side by side: only its own folder is searched;
    # Tamrik32.dll is the host's, already loaded when a plug-in is.
    set_target_properties(${target} PROPERTIES LINK_DEPENDS "${gen}.map"
      BUILD_WITH_INSTALL_RPATH ON INSTALL_RPATH "$ORIGIN")
  endif()
endfunction()

# eng_import_stand_in(<target> <module file name> <names...>)
# What a library links against to take functions by name from a module that
# is loaded before it: on Windows the import library of that module name, on
# Linux a stub shared library whose soname is that file name.  Neither is
# shipped; the stub lies in a folder of its own, so nothing finds it at run
# time.
function(eng_import_stand_in target module)
  set(names ${ARGN})
  set(gen "${CMAKE_CURRENT_BINARY_DIR}/${target}")
  if(WIN32)
    find_program(ENG_DLLTOOL NAMES i686-w64-mingw32-dlltool dlltool REQUIRED)
    set(def "LIBRARY \"${module}\"\nEXPORTS\n")
    foreach(name ${names})
      string(APPEND def "  ${name}\n")
    endforeach()
    file(WRITE "${gen}.def" "${def}")
    add_custom_command(OUTPUT "${gen}.a"
      COMMAND "${ENG_DLLTOOL}" -d "${gen}.def" -l "${gen}.a" -D "${module}"
      DEPENDS "${gen}.def" VERBATIM)
    add_custom_target(${target}_build DEPENDS "${gen}.a")
    add_library(${target} STATIC IMPORTED GLOBAL)
    set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${gen}.a")
    add_dependencies(${target} ${target}_build)
  else()
    set(code "// Generated: link-time stand-in for ${module}.\n")
    foreach(name ${names})
      string(APPEND code "__attribute__((visibility(\"default\"))) void ${name}(void) {}\n")
    endforeach()
    file(WRITE "${gen}.c" "${code}")
    get_filename_component(stem "${module}" NAME_WLE)
    get_filename_component(ext "${module}" LAST_EXT)
    add_library(${target} SHARED "${gen}.c")
    set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME "${stem}" SUFFIX "${ext}"
      LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/import-stand-ins/${target}")
  endif()
endfunction()

# The ELF name of an export: a __stdcall name decorated as on Windows
# ("_Name@4") loses its decoration, every other name stays.
function(eng_elf_export_name out name)
  if(name MATCHES "^_([A-Za-z_][A-Za-z0-9_]*)@[0-9]+$")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    set(${out} "${name}" PARENT_SCOPE)
  endif()
endfunction()

# Code that ends up inside a shipped library is compiled the same way as the
# library itself, so static parts keep their symbols hidden and relocatable.
function(eng_module_library target)
  add_library(${target} STATIC ${ARGN})
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON
    C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  if(NOT WIN32)
    target_compile_options(${target} PRIVATE -fno-gnu-unique)
  endif()
endfunction()

# register_perft_engine(<name> <library target> <function>)
# Makes `perft <name> FEN DEPTH` run <function>, a PerftRunFn of
# interface/perft.h that the engine's glue defines.  The engine's own
# directory calls this.
function(register_perft_engine name lib fn)
  set_property(GLOBAL APPEND PROPERTY ENG_PERFT_ENGINES "${name}|${lib}|${fn}")
endfunction()

# eng_version_library(<target> <MACRO> <value> SOURCES <files...>)
# One version of an engine built in two: a module library whose sources see
# <MACRO>=<value>, which the engine's config.h turns into its version record.
# Everything that includes the engine's headers through this target sees the
# same value.
function(eng_version_library target macro value)
  cmake_parse_arguments(V "" "" "SOURCES" ${ARGN})
  eng_module_library(${target} ${V_SOURCES})
  target_compile_definitions(${target} PUBLIC ${macro}=${value})
endfunction()

# eng_add_test(<target> SOURCES <files...> [LIBS <targets...>])
# A GoogleTest binary whose tests CTest discovers one by one.
function(eng_add_test target)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${T_SOURCES})
  target_link_libraries(${target} PRIVATE ${T_LIBS} GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE
    ENG_TESTDATA_DIR="${PROJECT_SOURCE_DIR}/testdata"
    ENG_OUTPUT_DIR="${ENG_OUTPUT_DIR}" ENG_BIN_DIR="${ENG_BIN_DIR}")
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  if(NOT CMAKE_CROSSCOMPILING)
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
  endif()
endfunction()
