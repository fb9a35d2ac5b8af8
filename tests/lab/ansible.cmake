# The Ansible collection as a user runs it: ansible-playbook in the PC
# namespace drives cvcom over SSH on two site hosts, each with its own
# appliances; ansible-lint on the collection and the documented playbook.
find_program(CV_ANSIBLE_PLAYBOOK ansible-playbook)
find_program(CV_ANSIBLE_LINT ansible-lint)
find_program(CV_SSHD sshd PATHS /usr/sbin)
if(TARGET cvcom AND TARGET CvComIf AND TARGET cvappliance AND TARGET cvregsvr
   AND CV_ANSIBLE_PLAYBOOK AND CV_ANSIBLE_LINT AND CV_SSHD)
  cv_lab_test(NAME lab_ansible_sites SHAPE two-sites TIMEOUT 600
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/ansible/sites_lab.py
            --collections ${PROJECT_SOURCE_DIR}/ansible
            --example ${PROJECT_SOURCE_DIR}/ansible/examples
            --cvcom $<TARGET_FILE:cvcom> --cvappliance $<TARGET_FILE:cvappliance>
            --cvregsvr $<TARGET_FILE:cvregsvr> --library $<TARGET_FILE:CvComIf>)
endif()
