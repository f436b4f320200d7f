# vistrel_embed_form(<target> <form.txt> [PREFIX <prefix>])
# Converts a text form file to the binary form stream with formconv at build time and embeds it
# in <target> as the Qt resource ":<prefix>/<name>" (prefix /forms by default, name the file's
# name without extension). The program reads it with ReadFormResource (platform/forms/FormResource.h).
function(vistrel_embed_form target text_file)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "PREFIX" "")
  if(NOT arg_PREFIX)
    set(arg_PREFIX /forms)
  endif()
  get_filename_component(source ${text_file} ABSOLUTE)
  get_filename_component(name ${text_file} NAME_WE)
  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_forms)
  set(binary ${out_dir}/${name})
  add_custom_command(
    OUTPUT ${binary}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
    COMMAND formconv --to binary -o ${binary} ${source}
    DEPENDS formconv ${source}
    COMMENT "Converting form ${name} to its binary stream"
    VERBATIM)
  qt_add_resources(${target} "${target}_form_${name}" PREFIX ${arg_PREFIX} BASE ${out_dir} FILES ${binary})
endfunction()
