/*
 * Owns the settings, the panel window and the console, which are built with it, and the option
 * window, created at its first request. endProgram() only hides the windows; the destructor frees
 * them.
 */
#include "core/Program.h"

#include "console/frmCtl.h"
#include "options/frmOption.h"
#include "options/mdlIniIoEx.h"

#include <QCoreApplication>

namespace core {

Program::Program() : ini_(std::make_unique<options::mdlIniIoEx>(*this)) {
    form1_ = std::make_unique<Form1>(*this);
    frmCtl_ = std::make_unique<console::frmCtl>(*this);
}

Program::~Program() {
    // A scroll loop still running would otherwise outlive its window.
    if (form1_) form1_->ChimeiCtl->stopScrolling();
    frmOption_.reset();
    frmCtl_.reset();
    form1_.reset();
}

options::frmOption* Program::frmOption() {
    if (!frmOption_) frmOption_ = std::make_unique<options::frmOption>(*this);
    return frmOption_.get();
}

FormInfo& Program::formInfo() { return ini_->FormInfo; }

void Program::endProgram() {
    form1_->ChimeiCtl->stopScrolling();
    if (frmOption_) frmOption_->hide();
    frmCtl_->hide();
    form1_->hide();
    // With onEnd set, its function decides what follows; the event loop is told to quit only
    // without it.
    if (onEnd)
        onEnd();
    else
        QCoreApplication::exit(0);
}

} // namespace core
