// The dictionary fixture (fresh table files per test, the thread's managers
// rebuilt, boxes captured), built into this program too.
#include "../data/data_fixture.cpp"
