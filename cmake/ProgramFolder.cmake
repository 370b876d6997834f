# The runnable program folder ${GV_PROGRAM_DIR}: Gobbler and Mapsmith, with the data folder gobbler/
# beside them. The build lays it out; `cmake --install` copies the same tree to the prefix.

# The heavy display font, from Debian's fonts-lato (scripts/setup.sh installs it).
set(GV_HEAVY_FONT_SOURCE "/usr/share/fonts/truetype/lato/Lato-Black.ttf" CACHE FILEPATH
    "Lato Black font file copied into gobbler/fonts")
set(GV_HEAVY_FONT_LICENSE "/usr/share/doc/fonts-lato/copyright" CACHE FILEPATH
    "license of the Lato font, copied into gobbler/fonts as LICENSE-Lato.txt")
