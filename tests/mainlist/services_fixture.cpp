// The dictionary fixture, compiled into this test program.
#include "../data/data_fixture.cpp"
