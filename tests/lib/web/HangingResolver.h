#pragma once
// A name lookup that hangs, for the tests of the web access: linked into a test program,
// its getaddrinfo takes the place of the C library's. While hanging is on, a lookup of a
// name that ends in ".hang.test" blocks until hanging is turned off (or 30 s pass) and
// then fails; every other name is looked up as usual.
namespace tavo::test {

void SetLookupsHang(bool hang);
// Lookups that are blocked now.
int HungLookups();

}  // namespace tavo::test
