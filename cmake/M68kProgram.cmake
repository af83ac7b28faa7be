# 68000 programs built by Debian's m68k cross toolchain, as flat binary
# images loaded at address 0 (tests/platform/m68k_programs/program.ld).
#
# m68k_program(<target> <name> [LINKER_SCRIPT <file>] <sources>...) builds
# <name>.bin, from sources named relative to the project's top folder, into
# the target's folder of 68000 images, which the target sees as
# VESK_M68K_PROGRAMS. The default script places the image at address 0.
# Beside it goes <name>.lst, objdump's listing of its code for the plain
# 68000, the reference the disassembler's test compares with.
find_program(M68K_GCC m68k-linux-gnu-gcc REQUIRED)
find_program(M68K_OBJCOPY m68k-linux-gnu-objcopy REQUIRED)
find_program(M68K_OBJDUMP m68k-linux-gnu-objdump REQUIRED)

# The C work of the processor tests and benchmark, with its start-up code.
set(m68k_work_sources
    tests/platform/m68k_programs/start.S tests/platform/m68k_programs/work.c
    tests/platform/m68k_programs/bcd.S tests/platform/m68k_programs/runtime.c)

function(m68k_program target name)
  cmake_parse_arguments(ARG "" "LINKER_SCRIPT" "" ${ARGN})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/m68k_programs)
  set(ld ${PROJECT_SOURCE_DIR}/tests/platform/m68k_programs/program.ld)
  if(ARG_LINKER_SCRIPT)
    set(ld ${PROJECT_SOURCE_DIR}/${ARG_LINKER_SCRIPT})
  endif()
  list(TRANSFORM ARG_UNPARSED_ARGUMENTS PREPEND ${PROJECT_SOURCE_DIR}/ OUTPUT_VARIABLE sources)
  file(GLOB headers ${PROJECT_SOURCE_DIR}/tests/*/m68k_programs/*.h)
  add_custom_command(OUTPUT ${out}/${name}.bin ${out}/${name}.lst
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
    COMMAND ${M68K_GCC} -m68000 -O2 -ffreestanding -fno-builtin -nostdlib -fno-pic -static
            -I${PROJECT_SOURCE_DIR} -T ${ld} -Wl,--build-id=none -Wl,--no-warn-execstack
            -o ${out}/${name}.elf ${sources}
    COMMAND ${M68K_OBJCOPY} -O binary ${out}/${name}.elf ${out}/${name}.bin
    COMMAND bash -c "\"$0\" -d -z -m m68k:68000 --insn-width=10 \"$1\" > \"$2\""
            ${M68K_OBJDUMP} ${out}/${name}.elf ${out}/${name}.lst
    DEPENDS ${sources} ${headers} ${ld}
    VERBATIM)
  add_custom_target(${target}_${name} DEPENDS ${out}/${name}.bin)
  add_dependencies(${target} ${target}_${name})
  set_property(GLOBAL APPEND PROPERTY VESK_M68K_PROGRAM_TARGETS ${target}_${name})
  target_compile_definitions(${target} PRIVATE VESK_M68K_PROGRAMS="${out}")
endfunction()
