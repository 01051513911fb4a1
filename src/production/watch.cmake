list(APPEND PRODUCTION_SOURCES watchscreens.cpp bandheader.h bandheader.cpp summedgrid.h summedgrid.cpp
     reportparts.h reportparts.cpp frmwatch.h frmwatch.cpp sematj.h sematj.cpp caichuangfx.h
     caichuangfx.cpp)
