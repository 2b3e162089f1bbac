#pragma once
// The program object: owns the three windows and the module state, creates
// them in the start-up order, and lets the windows reach each other.
#include "model/DataIo.h"
#include "model/SettingsRecords.h"
#include "sound/mdlM_Tape.h"
#include "windows/Form1.h"
#include "windows/Options.h"

#include <functional>
#include <memory>

namespace windows {

class frmCtl;
class frmOption;
class mdlIniIoEx;

class Program {
  public:
    Program();
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The panel's load step: the whole start-up sequence.
    void start();

    Form1* form1() { return form1_.get(); }
    windows::frmCtl* frmCtl() { return frmCtl_.get(); }
    // Created, hidden, the first time anything touches it.
    windows::frmOption* frmOption();
    bool frmOptionLoaded() const { return frmOption_ != nullptr; }

    // The options, read by name.
    const Options& options() const { return options_; }

    model::DataIo& dataIo() { return dataIo_; }
    sound::mdlM_Tape& tape() { return tape_; }
    mdlIniIoEx& ini() { return *ini_; }
    // The settings records' display-window position (twips).
    model::FormInfo& formInfo();

    // Called with the name of each start-up step as it begins (for tests and
    // the start-up time measurement).
    std::function<void(const char*)> onStartupStep;
    void startupStep(const char* name) {
        if (onStartupStep) onStartupStep(name);
    }

    // Ends the program at once, without further events of any window.
    void endProgram();
    std::function<void()> onEnd;

  private:
    model::DataIo dataIo_;
    Options options_{*this};
    sound::mdlM_Tape tape_;
    std::unique_ptr<mdlIniIoEx> ini_;
    std::unique_ptr<Form1> form1_;
    std::unique_ptr<windows::frmCtl> frmCtl_;
    std::unique_ptr<windows::frmOption> frmOption_;
};

} // namespace windows
