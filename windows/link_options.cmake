# Linker options of the Windows executable, in GNU ld (mingw-w64) spelling.
# Shared by the toolchain file and by the check that links a stub image here.
# The x86-64 linker marks every image large-address aware by itself and has
# no option for it.
set(WINDOWS_LINK_OPTIONS
  --subsystem=windows:6.0          # GUI, no console; subsystem version 6.0
  --major-os-version=6
  --minor-os-version=0
  --dynamicbase                    # ASLR
  --high-entropy-va
  --nxcompat                       # DEP
  --tsaware
  --stack=0x100000,0x1000          # 1 MiB reserved, 4 KiB committed
  --heap=0x100000,0x1000
)
