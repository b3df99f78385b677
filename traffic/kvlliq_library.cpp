// Identity of the KvlLiq deliverable: the name its settings file and load
// object are known by.
namespace kvl {
extern "C" const char* KvlLiqLibraryName() { return "KvlLiq"; }
}  // namespace kvl
