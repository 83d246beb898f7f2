# Das Symbol als PNG in den Größen der Fensterleisten und Startmenüs, aus dem
# einen gezeichneten SVG. Das Programm trägt sie in sich, das Paket installiert
# sie; setzt KONTOR_SYMBOLE auf die Bilder.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(KONTOR_SYMBOLE)
foreach(Groesse 16 22 24 32 48 64 128 256)
  set(Png ${CMAKE_CURRENT_BINARY_DIR}/symbole/${Groesse}/kontorspiel.png)
  add_custom_command(OUTPUT ${Png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/symbole/${Groesse}
    COMMAND ${RSVG_CONVERT} -w ${Groesse} -h ${Groesse} -o ${Png} ${CMAKE_CURRENT_LIST_DIR}/kontorspiel.svg
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/kontorspiel.svg VERBATIM)
  set_source_files_properties(${Png} PROPERTIES QT_RESOURCE_ALIAS symbol/${Groesse}.png)
  list(APPEND KONTOR_SYMBOLE ${Png})
endforeach()
