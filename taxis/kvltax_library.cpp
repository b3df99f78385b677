// Identity of the KvlTax deliverable: the name its settings file and load
// object are known by.
namespace kvl {
extern "C" const char* KvlTaxLibraryName() { return "KvlTax"; }
}  // namespace kvl
