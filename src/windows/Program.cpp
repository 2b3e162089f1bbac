#include "windows/Program.h"

#include "windows/frmCtl.h"
#include "windows/frmOption.h"
#include "windows/mdlIniIoEx.h"

#include <QCoreApplication>

namespace windows {

Program::Program() : ini_(std::make_unique<mdlIniIoEx>(*this)) {
    form1_ = std::make_unique<Form1>(*this);
    frmCtl_ = std::make_unique<windows::frmCtl>(*this);
}

Program::~Program() {
    // A scroll loop still running would otherwise outlive its window.
    if (form1_) form1_->ChimeiCtl->stopScrolling();
    frmOption_.reset();
    frmCtl_.reset();
    form1_.reset();
}

windows::frmOption* Program::frmOption() {
    if (!frmOption_) frmOption_ = std::make_unique<windows::frmOption>(*this);
    return frmOption_.get();
}

model::FormInfo& Program::formInfo() {
    return ini_->records().form;
}

void Program::endProgram() {
    form1_->ChimeiCtl->stopScrolling();
    if (frmOption_) frmOption_->hide();
    frmCtl_->hide();
    form1_->hide();
    if (onEnd)
        onEnd();
    else
        QCoreApplication::exit(0);
}

} // namespace windows
