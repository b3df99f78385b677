// Identity of the KvlDoc deliverable: the name its settings file and load
// object are known by.
namespace kvl {
extern "C" const char* KvlDocLibraryName() { return "KvlDoc"; }
}  // namespace kvl
