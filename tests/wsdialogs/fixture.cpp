// The dictionary fixture, built into this program too.
#include "../data/data_fixture.cpp"
