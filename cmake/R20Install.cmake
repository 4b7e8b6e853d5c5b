# What `cmake --install` puts on a machine (GNU install directories, prefix /usr by default), and the
# Debian package `./run package` makes of it (CPack). Tests, benchmarks and fuzzers are not installed.
include_guard(GLOBAL)

install(TARGETS r20 LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} NAMELINK_SKIP)
install(TARGETS r20-host r20-sampledb RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES include/r20.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The manual pages of the two programs, from their --help, and of the nightly command, written by
# hand; gzipped as Debian installs them, with the package's changelog.
function(r20_man_page program summary)
  set(page ${PROJECT_BINARY_DIR}/man/${program}.1)
  add_custom_command(
    OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
    COMMAND ${CMAKE_COMMAND} -E env LANG= LC_ALL= ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:${program}> --help
            > ${page}.help
    COMMAND ${CMAKE_COMMAND} -DHELP=${page}.help -DOUT=${page} -DNAME=${program} -DSUMMARY=${summary}
            -DVERSION=${PROJECT_VERSION} -P ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
    COMMAND gzip -9nf ${page}
    DEPENDS ${program} ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
    COMMENT "Manual page of ${program}")
  set_property(GLOBAL APPEND PROPERTY R20_MAN_PAGES ${page}.gz)
endfunction()
r20_man_page(r20-host "mostra, exporta ou imprime o relatório R20 pela biblioteca libr20.so")
r20_man_page(r20-sampledb "cria um ERP de exemplo para o motor embutido")
foreach(hand IN ITEMS r20-exportacao-noturna.1 r20-confere-arquivo.1 changelog)
  add_custom_command(
    OUTPUT ${PROJECT_BINARY_DIR}/man/${hand}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
    COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/packaging/${hand} > ${PROJECT_BINARY_DIR}/man/${hand}.gz
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/${hand})
endforeach()
get_property(r20_man_pages GLOBAL PROPERTY R20_MAN_PAGES)
set(r20_hand_pages ${PROJECT_BINARY_DIR}/man/r20-exportacao-noturna.1.gz ${PROJECT_BINARY_DIR}/man/r20-confere-arquivo.1.gz)
add_custom_target(r20-man ALL DEPENDS ${r20_man_pages} ${r20_hand_pages} ${PROJECT_BINARY_DIR}/man/changelog.gz)
install(FILES ${r20_man_pages} ${r20_hand_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_BINARY_DIR}/man/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The nightly export and the archive's check: the commands, the package's defaults and the template
# of the site's settings (which the postinst copies to /etc once: no conffile, so no upgrade asks), and
# the systemd units (installed disabled).
install(PROGRAMS packaging/r20-exportacao-noturna packaging/r20-confere-arquivo DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES packaging/exportacao-noturna.conf packaging/exportacao-noturna.local.conf
        DESTINATION ${CMAKE_INSTALL_DATADIR}/r20)
# The demo ERP's connection text, where the installed r20-sampledb looks for it.
install(FILES erp/demo-connection.txt DESTINATION ${CMAKE_INSTALL_DATADIR}/r20 RENAME demo-connection)
install(FILES packaging/r20-exportacao-noturna.service packaging/r20-exportacao-noturna.timer
        DESTINATION lib/systemd/system)
# The report archive as a file type of its own, opened in the preview.
install(FILES packaging/r20-arquivo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES packaging/r20-visualizar.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The compiler's note (.comment) out of the installed binaries, after CPack's strip, which keeps it.
install(CODE "
  foreach(binary \"${CMAKE_INSTALL_FULL_LIBDIR}/$<TARGET_FILE_NAME:r20>\"
                 \"${CMAKE_INSTALL_FULL_BINDIR}/$<TARGET_FILE_NAME:r20-host>\"
                 \"${CMAKE_INSTALL_FULL_BINDIR}/$<TARGET_FILE_NAME:r20-sampledb>\")
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment \"\$ENV{DESTDIR}\${binary}\"
                    RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR \"objcopy --remove-section=.comment \${binary} falhou\")
    endif()
  endforeach()")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME r20)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION}.0)
set(CPACK_PACKAGE_VENDOR "Equipe do relatório R20")
set(CPACK_PACKAGE_CONTACT "Equipe do relatório R20 <equipe-r20@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "relatório R20 de rastreabilidade da desossa, para o ERP")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A biblioteca libr20.so que o ERP carrega para mostrar, imprimir ou exportar o
 relatório R20 (Rastreabilidade - Síntese de Produção, Desossa), o programa
 r20-host que faz o papel do ERP, o gerador de ERP de exemplo r20-sampledb e a
 exportação noturna do relatório do dia anterior (serviço e timer do systemd,
 instalados desativados).")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What dpkg-shlibdeps cannot see: the plug-ins Qt loads at run time (the SQLite driver, the window
# systems), Qt's Portuguese texts, the fonts the layout measures with, and adduser for the postinst.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, qt6-qpa-plugins, qt6-translations-l10n, fonts-liberation, adduser")
# libr20.so's SONAME and its symbols for packages that link it, and ldconfig when it comes or goes.
file(WRITE ${PROJECT_BINARY_DIR}/package-control/shlibs
     "libr20 ${PROJECT_VERSION_MAJOR} r20 (>= ${PROJECT_VERSION}.0)\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${PROJECT_SOURCE_DIR}/packaging/postinst ${PROJECT_SOURCE_DIR}/packaging/prerm
    ${PROJECT_SOURCE_DIR}/packaging/postrm ${PROJECT_SOURCE_DIR}/packaging/triggers
    ${PROJECT_SOURCE_DIR}/packaging/symbols ${PROJECT_BINARY_DIR}/package-control/shlibs)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
include(CPack)
