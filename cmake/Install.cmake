# cmake --install puts the desktop app under a prefix: the native library and the simulator, the
# Java host, the assets, a launcher script and a desktop entry
include(GNUInstallDirs)
set(ABC_LIBDIR ${CMAKE_INSTALL_LIBDIR}/abc-hatch)
set(ABC_DATADIR ${CMAKE_INSTALL_DATADIR}/abc-hatch)

install(TARGETS alphabet LIBRARY DESTINATION ${ABC_LIBDIR})
install(TARGETS alphabet-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install_jar(host DESTINATION ${ABC_DATADIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${ABC_DATADIR}/assets)

configure_file(${CMAKE_SOURCE_DIR}/packaging/abc-hatch.in ${CMAKE_BINARY_DIR}/packaging/abc-hatch @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/abc-hatch DESTINATION ${CMAKE_INSTALL_BINDIR})

# The desktop entry names absolute paths, known only when installing
install(CODE "
  set(ABC_BIN \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/abc-hatch\")
  set(ABC_ICON \"\${CMAKE_INSTALL_PREFIX}/${ABC_DATADIR}/assets/icon.png\")
  configure_file(${CMAKE_SOURCE_DIR}/packaging/abc-hatch.desktop.in
                 \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/abc-hatch.desktop\" @ONLY)
")
