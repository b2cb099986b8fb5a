#pragma once
// The document of a print job, as every printout of the windows drives it: begin, new
// page, end (the program's printer, or a fake).

namespace tavo {

class tPrintDocument {
 public:
  virtual ~tPrintDocument() = default;
  virtual bool BeginDoc() = 0;
  virtual void NewPage() = 0;
  virtual void EndDoc() = 0;
  virtual void Abort() = 0;
};

// The document on the program's printer (SystemPrinter()).
class tSystemPrintDocument final : public tPrintDocument {
 public:
  bool BeginDoc() override;
  void NewPage() override;
  void EndDoc() override;
  void Abort() override;
};

}  // namespace tavo
