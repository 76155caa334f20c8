#include "Logic/Factory/CPhysicalTemplate.h"

#include "Utils/CXml.h"

bool CPhysicalTemplate::Load(std::map<std::string, std::string>& params)
{
    mFileName = params["name"];
    CXml xml(mFileName, "root");
    return Load(xml);
}

bool CPhysicalTemplate::Load(CXml&)
{
    return false;
}
