// Identity of the KvlInv deliverable: the name its settings file and load
// object are known by.
namespace kvl {
extern "C" const char* KvlInvLibraryName() { return "KvlInv"; }
}  // namespace kvl
