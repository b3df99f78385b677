// Identity of the KvlGen deliverable: the name its settings file and load
// object are known by.
namespace kvl {
extern "C" const char* KvlGenLibraryName() { return "KvlGen"; }
}  // namespace kvl
