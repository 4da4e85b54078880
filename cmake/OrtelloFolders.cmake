# Headers are included by their folder ("library/Classes.h"), and a target sees
# only the folders of the targets it links: each folder gets an include root of
# its own under the build tree, holding a link named after the folder. So a
# header of a higher layer ("app/..." from catalog/) does not compile.
#
# ortello_folder_headers(<target> <folder>): <target> publishes <folder>'s
# headers to itself and to every target that links it (privately for
# executables). Call it once per folder, on the folder's core library; the gui
# half links the core half and so sees the same folder.
function(ortello_folder_headers target folder)
  set(root "${CMAKE_BINARY_DIR}/include/${folder}")
  file(MAKE_DIRECTORY "${root}")
  file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${folder}" "${root}/${folder}" SYMBOLIC)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_include_directories(${target} PRIVATE "${root}")
  else()
    target_include_directories(${target} PUBLIC "${root}")
  endif()
endfunction()
