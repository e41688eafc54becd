# Each top-level folder is reached through an include root of its own: a folder in the build tree
# holding one link named like it. A library puts its root on its public include path, so a target
# sees a folder's headers only when it links that folder's library, and a layer below cannot name
# one above: the engine's include path holds engine/ alone, so "game/..." is not found there
function(abc_include_root target scope folder)
  set(root ${CMAKE_BINARY_DIR}/include-roots/${folder})
  file(MAKE_DIRECTORY ${root})
  # Made again at each configure, so a build folder never keeps a link to another checkout
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} ${scope} ${root})
endfunction()
