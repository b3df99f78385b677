#include "../data/data_fixture.cpp"
