# The announce sound is drawn with the artwork and lies beside the program, where the checker finds it.
add_custom_target(mail_sound ALL
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${ZENTRI_ART_DIR}/mail.wav ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/mail.wav
  COMMENT "Placing mail.wav")
add_dependencies(mail_sound art)
add_dependencies(Zentri mail_sound)
