// Identity of the KvlLan deliverable: the name its settings file and load
// object are known by.
namespace kvl {
extern "C" const char* KvlLanLibraryName() { return "KvlLan"; }
}  // namespace kvl
