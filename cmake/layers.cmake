# Who may use whom is written once, in the links of the layer targets: a
# folder may include the headers of its own layer and of the layers its
# target links directly, nothing else. Tests, benchmarks and fuzz targets
# are no layer and may use everything.
#
# The build holds to it: each layer library exports an include root of its
# own, <build>/layers/<folder>/, holding only a link to its folder, so a
# source sees only the headers of the layers its target links, directly or
# through them. What the compiler cannot see (a header included only from
# above, and a program including a layer that it reaches only through run)
# .ci/check-includes checks against <build>/layers.txt, the same links
# written out by korvat_write_layers.

# Makes TARGET, defined in a folder of the tree, a part of its folder's
# layer; a library also exports the folder's include root.
function(korvat_layer target)
  file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX REPLACE "/.*" "" folder ${path})
  set_property(TARGET ${target} PROPERTY KORVAT_LAYER ${folder})
  set_property(GLOBAL APPEND PROPERTY KORVAT_LAYER_TARGETS ${target})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    return()
  endif()
  set(root ${PROJECT_BINARY_DIR}/layers/${folder})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# Writes FILE with one line per layer, "folder: the folders it may use",
# read from the direct links of the layer targets.
function(korvat_write_layers file)
  get_property(targets GLOBAL PROPERTY KORVAT_LAYER_TARGETS)
  set(folders)
  foreach(target ${targets})
    get_target_property(folder ${target} KORVAT_LAYER)
    list(APPEND folders ${folder})
    get_target_property(links ${target} LINK_LIBRARIES)
    if(NOT links)
      get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
    endif()
    foreach(link ${links})
      if(TARGET ${link})
        get_target_property(used ${link} KORVAT_LAYER)
        if(used AND NOT used STREQUAL folder)
          list(APPEND uses_${folder} ${used})
        endif()
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES folders)
  list(SORT folders)
  set(text "")
  foreach(folder ${folders})
    set(uses ${uses_${folder}})
    if(uses)
      list(REMOVE_DUPLICATES uses)
      list(SORT uses)
    endif()
    list(JOIN uses " " uses)
    string(STRIP "${folder}: ${uses}" line)
    string(APPEND text "${line}\n")
  endforeach()
  file(CONFIGURE OUTPUT ${file} CONTENT "${text}" @ONLY)
endfunction()
