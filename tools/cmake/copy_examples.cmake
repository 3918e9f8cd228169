# Copies the shipped example projects next to the program, each only where no file of
# that name is there yet: a user who saved over an example in place keeps that file
# through every rebuild.
#   cmake -DFROM=<source Projects> -DTO=<build Projects> -P copy_examples.cmake
file(GLOB_RECURSE shipped RELATIVE "${FROM}" "${FROM}/*")
foreach(name IN LISTS shipped)
    if(NOT EXISTS "${TO}/${name}")
        get_filename_component(folder "${TO}/${name}" DIRECTORY)
        file(MAKE_DIRECTORY "${folder}")
        file(COPY "${FROM}/${name}" DESTINATION "${folder}")
    endif()
endforeach()
